import { audioUrlFromBase64, type SpeechAudio } from '@zentrova-one/avatar';
import { fetchAudio } from '../api';

/**
 * The interviewer's spoken audio of a text, as the avatar's speech plays it: a blob: address
 * (the shell's media policy admits blob:, not data:), revoked by the speech once played.
 */
export async function interviewerVoice(text: string): Promise<SpeechAudio> {
  const { audioBase64, mimeType } = await fetchAudio(text);
  return { audioUrl: audioUrlFromBase64(audioBase64, mimeType) };
}
