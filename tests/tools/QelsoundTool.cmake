# qelsound --info over the sound fixtures, and its errors ("FILE: reason" on stderr, status 1).
include(${CMAKE_CURRENT_LIST_DIR}/ExpectRun.cmake)
file(MAKE_DIRECTORY ${WORK})

expect_run(STATUS 0 OUTPUT "wav format 1 channels 1 rate 11025 bits 8 duration 200\n"
           COMMAND ${QELSOUND} --info ${SOUNDS}/tone.wav)
expect_run(STATUS 0 OUTPUT "mid\n" COMMAND ${QELSOUND} --info ${SOUNDS}/tune.mid)

file(WRITE ${WORK}/noise.wav "RIFX and then nothing useful")
expect_run(STATUS 1 ERROR "${WORK}/noise.wav: damaged: Not a valid sound file\n" COMMAND ${QELSOUND} --info ${WORK}/noise.wav)
file(WRITE ${WORK}/short.wav "RIFF")
expect_run(STATUS 1 ERROR_MATCHES "Cannot read QELINT from stream" COMMAND ${QELSOUND} --info ${WORK}/short.wav)
file(WRITE ${WORK}/theme.ogg "OggS")
expect_run(STATUS 1 ERROR "${WORK}/theme.ogg: unsupported sound type\n" COMMAND ${QELSOUND} --info ${WORK}/theme.ogg)
# A header with no channel or no sample rate holds no sound to play.
expect_run(STATUS 1 ERROR "${SOUNDS}/zero-channels.wav: damaged: Not a valid sound file\n"
           COMMAND ${QELSOUND} --info ${SOUNDS}/zero-channels.wav)
expect_run(STATUS 1 ERROR "${SOUNDS}/zero-rate.wav: damaged: Not a valid sound file\n"
           COMMAND ${QELSOUND} --info ${SOUNDS}/zero-rate.wav)
# A sound cut short: its header reads, but the samples it counts are not all there.
file(SIZE ${SOUNDS}/tone.wav size)
math(EXPR half "${size} / 2")
execute_process(COMMAND head -c ${half} ${SOUNDS}/tone.wav OUTPUT_FILE ${WORK}/cut.wav)
expect_run(STATUS 1 ERROR "${WORK}/cut.wav: damaged: Not a valid sound file\n" COMMAND ${QELSOUND} --info ${WORK}/cut.wav)
