# The annotation page, its ROI label list and label rows.
target_sources(studio_training PRIVATE
)
