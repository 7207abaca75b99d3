# The bridge's protocol layers: no socket, no database, no window. Included
# by the bridge's own build and by the fuzz targets' build.
set(bridge_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(pardexa_bridge_protocol STATIC
  ${bridge_dir}/UBridgeJson.h ${bridge_dir}/UBridgeJson.cpp
  ${bridge_dir}/UBridgeStream.h ${bridge_dir}/UBridgeStream.cpp
  ${bridge_dir}/UBridgeFraming.h ${bridge_dir}/UBridgeFraming.cpp
  ${bridge_dir}/UBridgeRowFields.h ${bridge_dir}/UBridgeRowFields.cpp
  ${bridge_dir}/UFireDACStorage.h ${bridge_dir}/UFireDACStorage.cpp
  ${bridge_dir}/UStatementGate.h ${bridge_dir}/UStatementGate.cpp
  ${bridge_dir}/UBridgeParams.h ${bridge_dir}/UBridgeParams.cpp
  ${bridge_dir}/UServerMethodsUnit1.h ${bridge_dir}/UServerMethodsUnit1.cpp
  ${bridge_dir}/UBridgeDispatch.h ${bridge_dir}/UBridgeDispatch.cpp
  ${bridge_dir}/UBridgeSession.h ${bridge_dir}/UBridgeSession.cpp
  ${bridge_dir}/UBridgeLog.h ${bridge_dir}/UBridgeLog.cpp
)
target_include_directories(pardexa_bridge_protocol PUBLIC ${bridge_dir})
target_link_libraries(pardexa_bridge_protocol PUBLIC pardexa_definitions pardexa_helpers_core Qt6::Core)
