# The training image tree.
