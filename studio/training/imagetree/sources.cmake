# The training image tree.
target_sources(studio_training PRIVATE
)
