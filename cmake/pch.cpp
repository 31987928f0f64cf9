// The translation unit that compiles the precompiled headers of cmake/pch_*.h.
