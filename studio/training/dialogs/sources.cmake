# The training start and main dialogs and their entry.
target_sources(studio_training PRIVATE
)
