# The data augmentation dialog and its library loader.
