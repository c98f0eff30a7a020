# Whose KWEL Pebblor is, and from which year. The build states it from these
# alone: in the help and the record file's notice (the header Copyright.h,
# written from src/Copyright.h.in), in the Debian package's copyright file
# and in the Windows program's details. LICENSE and art/LICENSE stay plain
# files, for anyone to read where they are; a unit test holds them to these
# (Licences).
set(KWEL_COPYRIGHT_YEAR 2023)
set(KWEL_COPYRIGHT_HOLDER Brimwick)
