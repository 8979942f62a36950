// A module library needs at least one source to be a target; this is it for a folder without any.
