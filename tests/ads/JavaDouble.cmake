# The SDK's test double, compiled into a jar the advert tests put on their JVM's class path.
if(CRUX_HAVE_JNI AND TARGET test_ads)
  file(GLOB_RECURSE double_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/java/*.java)
  add_jar(kelvora_double_jar SOURCES ${double_srcs} OUTPUT_NAME kelvora-double)
  get_target_property(double_jar kelvora_double_jar JAR_FILE)
  add_dependencies(test_ads kelvora_double_jar)
  target_compile_definitions(test_ads PRIVATE CRUX_KELVORA_DOUBLE_JAR="${double_jar}")
endif()
