// The platform seams: clock, shell bridge, viewport and web storage. The shell's stand-in
// RTCPeerConnection (native_rtc.ts) is not here: the entry fetches it on its own, after the first screen.
export * from './clock';
export * from './runtime';
export * from './viewport';
export * from './web_storage';
