// JavaScript helpers that SDL's audio calls from its own inline script, where the linker cannot see them:
// naming them as the dependencies of one function that the link includes brings them in.
mergeInto(LibraryManager.library, {
  firestep_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  firestep_sdl_audio_helpers: function () {},
});
