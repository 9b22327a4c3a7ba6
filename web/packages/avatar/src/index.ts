export { useAvatarSpeech, audioUrlFromBase64, speechBoundaries, MS_PER_CHARACTER } from './use_avatar_speech';
export type { AvatarSpeech, AvatarSpeechOptions, SpeechAudio } from './use_avatar_speech';
export { useVisemeWeights } from './use_viseme_weights';
export { AiAvatar3D, LOADING_TEXT, modelAddress } from './ai_avatar_3d';
export type { AiAvatar3DProps } from './ai_avatar_3d';
export { AvatarFallbackFigure, FIGURE_LABEL } from './avatar_fallback_figure';
export { LipSync } from './lip_sync';
export type { LipSyncInput } from './lip_sync';
export { VISEMES, VISEME_TARGETS, REST_POSE, visemeAt, characterPosition } from './visemes';
export type { Viseme, Weights, WordBoundary } from './visemes';

/** The interviewer's model served with the client; the query is its version, raised when it changes. */
export const INTERVIEWER_MODEL_URL = '/assets/ai-interviewer.glb?v=4';
