# Options every target of the project shares: warnings, and the sanitizer
# build when asked for.
function(quintova_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(QUINTOVA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
