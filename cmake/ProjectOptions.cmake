# Compiler settings shared by every target of the suite.
add_compile_options(-Wall -Wextra)
if(OUTFITTER_WERROR)
  add_compile_options(-Werror)
endif()

if(OUTFITTER_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
