# Lays out a small set of default files twice around a user's edit and a new
# shipped default: the edited file stays, the untouched one follows the new
# default, and a removed one comes back.
set(root "${WORK}/layout_inputs_test")
file(REMOVE_RECURSE "${root}")
set(shipped "${root}/data")
set(dest "${root}/bin/Input")
set(record "${root}/laid-out")
function(lay_out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSHIPPED=${shipped} -DDEST=${dest} -DRECORD=${record} -P ${SCRIPT}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the layout failed: ${rc}")
  endif()
endfunction()
function(expect name text)
  file(READ "${dest}/${name}" got)
  if(NOT got STREQUAL text)
    message(FATAL_ERROR "Input/${name} holds \"${got}\", expected \"${text}\"")
  endif()
endfunction()

file(WRITE "${shipped}/Soil.inp" "200\n")
file(WRITE "${shipped}/Water.inp" "4\n")
file(WRITE "${shipped}/Air.inp" "0.1\n")
lay_out()
expect(Soil.inp "200\n")
expect(Water.inp "4\n")

# The user sets a site default; a later version ships new defaults.
file(WRITE "${dest}/Soil.inp" "300\n")
file(WRITE "${shipped}/Soil.inp" "250\n")
file(WRITE "${shipped}/Water.inp" "5\n")
file(REMOVE "${dest}/Air.inp")
lay_out()
expect(Soil.inp "300\n")
expect(Water.inp "5\n")
expect(Air.inp "0.1\n")

# Laid out again without a change: still the user's; and the user's file put
# back to the default laid out before follows the shipped one again.
lay_out()
expect(Soil.inp "300\n")
file(WRITE "${dest}/Soil.inp" "200\n")
lay_out()
expect(Soil.inp "250\n")
file(REMOVE_RECURSE "${root}")
