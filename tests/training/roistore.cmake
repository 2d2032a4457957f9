# The annotation shape store, the training mark registry and the annotation import.
