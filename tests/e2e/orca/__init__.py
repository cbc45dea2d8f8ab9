"""The end-to-end tests with Orca. A package of its own, so that `orca.` names this folder here
rather than the screen reader's Python package of the same name."""
