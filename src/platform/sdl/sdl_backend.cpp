// The SDL backend (being written).
