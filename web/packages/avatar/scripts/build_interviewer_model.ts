/** Writes the interviewer's model where the web client serves it from ("/assets/ai-interviewer.glb"). */
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { interviewerModelBytes } from './interviewer_model';

export const MODEL_PATH = fileURLToPath(new URL('../../../public/assets/ai-interviewer.glb', import.meta.url));

const bytes = await interviewerModelBytes();
mkdirSync(dirname(MODEL_PATH), { recursive: true });
writeFileSync(MODEL_PATH, bytes);
console.log(`ai-interviewer.glb: ${bytes.byteLength} bytes`);
