// The application (being written).
