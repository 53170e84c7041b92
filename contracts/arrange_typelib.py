#!/usr/bin/env python3
"""Copies a widl type library unchanged (placeholder: arranging comes next)."""
import shutil, sys
shutil.copyfile(sys.argv[1], sys.argv[2])
