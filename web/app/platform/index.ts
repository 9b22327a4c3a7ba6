// The platform seams: clock, shell bridge, viewport and web storage.
export * from './clock';
export * from './runtime';
export * from './viewport';
export * from './web_storage';
export * from './native_rtc';
