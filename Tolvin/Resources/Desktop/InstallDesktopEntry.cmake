# Writes the desktop entry at install time, so that Exec names the program
# under the prefix it is installed to. Set by the caller: TOLVIN_DESKTOP_TEMPLATE,
# TOLVIN_BINDIR, TOLVIN_DATADIR, TOLVIN_DESKTOP_WORK.
if(IS_ABSOLUTE "${TOLVIN_BINDIR}")
  set(program "${TOLVIN_BINDIR}/tolvin")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${TOLVIN_BINDIR}/tolvin")
endif()
set(TOLVIN_DESKTOP_EXEC "${program}")
if(program MATCHES "[] \t\n\"'\\\\<>~|&;$*?#()`[]")
  # Quoted: ", `, $ and \ escaped inside the quotes, then every backslash
  # doubled for the value's own escapes; a literal % is %%.
  string(REPLACE "\\" "\\\\" quoted "${program}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(TOLVIN_DESKTOP_EXEC "\"${quoted}\"")
endif()
string(REPLACE "%" "%%" TOLVIN_DESKTOP_EXEC "${TOLVIN_DESKTOP_EXEC}")
configure_file("${TOLVIN_DESKTOP_TEMPLATE}" "${TOLVIN_DESKTOP_WORK}/org.tolvin.Tolvin.desktop" @ONLY)
file(INSTALL "${TOLVIN_DESKTOP_WORK}/org.tolvin.Tolvin.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${TOLVIN_DATADIR}/applications")
