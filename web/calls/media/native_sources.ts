import { useEffect, useSyncExternalStore } from 'react';
import { NativeCameraSource } from './native_camera';
import { NativeMicrophoneSource } from './native_microphone';

/** The page's one native camera and one native microphone (inside the shell). */
export const nativeCamera = new NativeCameraSource();
export const nativeMicrophone = new NativeMicrophoneSource();

/** Stops whichever native source made this track (the relay client calls it when it leaves with its media). */
export function stopNativeSourceOf(track: MediaStreamTrack): void {
  if (nativeCamera.ownsTrack(track)) nativeCamera.stop();
  if (nativeMicrophone.ownsTrack(track)) nativeMicrophone.stop();
}

/** The native camera while the screen is shown; its device list is asked for once. */
export function useNativeCamera() {
  const state = useSyncExternalStore(nativeCamera.subscribe, nativeCamera.getSnapshot, nativeCamera.getSnapshot);
  useEffect(() => void nativeCamera.listDevices(), []);
  return {
    devices: state.devices,
    selectedIndex: state.selectedIndex,
    setSelectedIndex: (index: number) => nativeCamera.setSelectedIndex(index),
    error: state.error,
    enabled: state.enabled,
    setEnabled: (on: boolean) => nativeCamera.setEnabled(on),
    videoStream: state.videoStream,
    running: state.running,
    ensureStream: () => nativeCamera.ensureStream(),
    videoEffect: state.videoEffect,
    setVideoEffect: (effect: 'none' | 'blur') => nativeCamera.setVideoEffect(effect),
  };
}

export function useNativeMicrophone() {
  const state = useSyncExternalStore(nativeMicrophone.subscribe, nativeMicrophone.getSnapshot, nativeMicrophone.getSnapshot);
  useEffect(() => void nativeMicrophone.listDevices(), []);
  return {
    devices: state.devices,
    selectedIndex: state.selectedIndex,
    setSelectedIndex: (index: number) => nativeMicrophone.setSelectedIndex(index),
    enabled: state.enabled,
    setEnabled: (on: boolean) => nativeMicrophone.setEnabled(on),
    audioStream: state.audioStream,
    error: state.error,
    resumeContext: () => nativeMicrophone.resumeContext(),
  };
}
