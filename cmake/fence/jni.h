#error "JNI is the engine's: game folders reach the platform through src/platform"
