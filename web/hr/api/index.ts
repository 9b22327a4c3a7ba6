// Every HR call, one file per family of screens.
export * from './shared';
export * from './core';
export * from './time';
export * from './lifecycle';
export * from './policies';
export * from './integrations';
export * from './pay';
export * from './talent';
export * from './operations';
export * from './self_service';
