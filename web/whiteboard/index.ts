// Whiteboard: canvases and boards (pages to come).
export { whiteboardFeature } from './feature';
