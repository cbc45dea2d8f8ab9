# Never read when the version is refused; found, it would claim nothing of Qt.
set(Qt6_FOUND FALSE)
