// The AI assistant: its page and the confirmation of the actions it asks to take.
export { aiFeature } from './feature';
