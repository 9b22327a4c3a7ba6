// Whiteboard: canvases and boards.
export { whiteboardFeature } from './feature';
