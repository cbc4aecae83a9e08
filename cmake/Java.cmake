# The Java bridge's JNI side: jni.h for the game library, the bridge's own Java class compiled
# into a jar, and where libjvm sits. The game never links libjvm: the desktop has no Java, and
# the bridge's tests load it by path when they start their JVM. Debian's JDK, chosen explicitly:
# another JDK under /usr/lib/jvm must not be picked up by accident.
set(CRUX_JAVA_HOME "/usr/lib/jvm/java-17-openjdk-amd64" CACHE PATH "The JDK the Java bridge builds and tests against")
set(JAVA_HOME "${CRUX_JAVA_HOME}")
set(ENV{JAVA_HOME} "${CRUX_JAVA_HOME}")
find_package(JNI COMPONENTS JVM)
find_package(Java COMPONENTS Development)
if(JNI_FOUND AND Java_FOUND)
  include(UseJava)
  set(CRUX_HAVE_JNI ON)
  set(CMAKE_JAVA_COMPILE_FLAGS --release 11)
  add_jar(crux_bridge_jar
    SOURCES ${PROJECT_SOURCE_DIR}/src/engine/java/crux/bridge/NativeInvocationHandler.java
    OUTPUT_NAME crux-bridge)
  get_target_property(CRUX_BRIDGE_JAR crux_bridge_jar JAR_FILE)
  message(STATUS "Java bridge: ${JAVA_JVM_LIBRARY}, javac ${Java_JAVAC_EXECUTABLE}")
else()
  set(CRUX_HAVE_JNI OFF)
  message(STATUS "Java bridge: no JDK at ${CRUX_JAVA_HOME}; the JNI bridge and its tests are left out")
endif()

# Called once the game library exists.
function(crux_java_bridge target)
  if(CRUX_HAVE_JNI)
    target_include_directories(${target} PRIVATE ${JNI_INCLUDE_DIRS})
    target_compile_definitions(${target} PUBLIC CRUX_HAVE_JNI=1
      CRUX_LIBJVM_PATH="${JAVA_JVM_LIBRARY}" CRUX_BRIDGE_JAR="${CRUX_BRIDGE_JAR}")
    target_link_libraries(${target} PUBLIC ${CMAKE_DL_LIBS})
    add_dependencies(${target} crux_bridge_jar)
  else()
    target_compile_definitions(${target} PUBLIC CRUX_HAVE_JNI=0)
  endif()
endfunction()
