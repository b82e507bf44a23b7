# Runs the interface check on the suite's two pairs of header and type library source as they
# are, and on copies with one disagreement each: the pairs pass, every copy fails naming what
# differs. Run: cmake -DOUTFITTER_SOURCE_DIR=... -DWORK_DIR=... -P check_interfaces.cmake
set(comlayer_header ${OUTFITTER_SOURCE_DIR}/comlayer/include/comlayer/ComLayer_TLB.h)
set(comlayer_tlb ${OUTFITTER_SOURCE_DIR}/comlayer/src/type_library.cpp)
set(domino_header ${OUTFITTER_SOURCE_DIR}/notesapi/include/notesapi/domino.h)
set(domino_tlb ${OUTFITTER_SOURCE_DIR}/platform/domino/src/type_library.cpp)

# pair|file changed (header or tlb)|text|replacement|expected in the message
set(cases
  "comlayer|header|LONG *FieldCount|LONG *Count|TavoGetFormFields"
  "comlayer|header|BSTR ServerName, BSTR *SelectedDatabase|BSTR *ServerName, BSTR *SelectedDatabase|TavoGetDatabase"
  "comlayer|tlb|method 3 TavoGetServer|method 3 TavoGetServers|INotesUtilities differ"
  "comlayer|header|0x758131E1, 0xDA5A|0x758131E2, 0xDA5A|IID_INotesUtilities"
  "comlayer|tlb|uuid {758131E3-DA5A|uuid {758131E4-DA5A|coclass uuid"
  "domino|tlb|propget 2 Text|propput 2 Text|IItem differ"
  "domino|tlb|param in long MarkRead|param in BSTR MarkRead|IDocument::Save"
  "domino|header|struct IItem : IDispatch|struct IItem : IUnknown|interface IItem is not declared")

function(run_check header tlb out_result out_output)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DHEADER=${header} -DTYPE_LIBRARY=${tlb}
            -P ${CMAKE_CURRENT_LIST_DIR}/../../cmake/CheckInterfaces.cmake
    RESULT_VARIABLE result
    ERROR_VARIABLE output
    OUTPUT_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(faults)
foreach(pair comlayer domino)
  run_check(${${pair}_header} ${${pair}_tlb} result output)
  if(NOT result EQUAL 0)
    list(APPEND faults "${pair} as it is should pass: ${output}")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK_DIR})
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 pair)
  list(GET case 1 changed)
  list(GET case 2 text)
  list(GET case 3 replacement)
  list(GET case 4 expected)
  math(EXPR index "${index} + 1")
  set(header ${${pair}_header})
  set(tlb ${${pair}_tlb})
  file(READ ${${pair}_${changed}} content)
  string(FIND "${content}" "${text}" at)
  if(at EQUAL -1)
    list(APPEND faults "case ${index}: \"${text}\" is not in the ${pair} ${changed}")
    continue()
  endif()
  string(REPLACE "${text}" "${replacement}" content "${content}")
  get_filename_component(name ${${pair}_${changed}} NAME)
  set(copy ${WORK_DIR}/${index}-${name})
  file(WRITE ${copy} "${content}")
  set(${changed} ${copy})
  run_check(${header} ${tlb} result output)
  if(result EQUAL 0)
    list(APPEND faults "case ${index} (${text} -> ${replacement}) passed")
  elseif(NOT output MATCHES "disagree: .*${expected}")
    list(APPEND faults "case ${index} (${text} -> ${replacement}) failed without naming ${expected}: ${output}")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
