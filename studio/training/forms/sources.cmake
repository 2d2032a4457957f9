# Form descriptions and form controls of the training dialogs, and the parameter dialog.
target_sources(studio_training PRIVATE
)
