# The training start and main dialogs and their entry.
