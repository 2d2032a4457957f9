# The data augmentation dialog and its library loader.
target_sources(studio_training PRIVATE
)
