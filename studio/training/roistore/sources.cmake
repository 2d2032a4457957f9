# The annotation shape store, the training mark registry and the annotation import.
target_sources(studio_training PRIVATE
)
