// Code workspaces (pages to come).
export { codeFeature } from './feature';
