# The Transglot plug-in: shell, functions and the platform layer of this build.
