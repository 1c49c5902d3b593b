// The pictures are compiled into this library by qt_add_resources; this file only gives it a body.
