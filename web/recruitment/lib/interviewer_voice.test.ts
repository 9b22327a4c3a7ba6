// @vitest-environment jsdom
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import { interviewerVoice } from './interviewer_voice';

const made: Blob[] = [];
beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
  made.length = 0;
  Object.assign(URL, { createObjectURL: (blob: Blob) => `blob:test/${made.push(blob)}` });
});
afterEach(() => setActiveOrganisation(null));

it('plays the spoken question from a blob: address holding the audio, never a data: address', async () => {
  const server = installFakeRoutes({ 'POST /ai/interview/speak': answer(200, { audioBase64: btoa('RIFF\u0000\u0001WAVE'), mimeType: 'audio/wav' }) });
  const { audioUrl } = await interviewerVoice('Tell me about yourself.');
  expect(audioUrl).toBe('blob:test/1');
  expect(server.to('POST /ai/interview/speak')[0]!.body).toEqual({ text: 'Tell me about yourself.' });
  expect(made[0]!.type).toBe('audio/wav');
  expect([...new Uint8Array(await made[0]!.arrayBuffer())]).toEqual([...'RIFF\u0000\u0001WAVE'].map((c) => c.charCodeAt(0)));
});

it('a refused request makes no address', async () => {
  installFakeRoutes({ 'POST /ai/interview/speak': answer(403, { message: 'Insufficient permissions' }) });
  await expect(interviewerVoice('Hi')).rejects.toBeTruthy();
  expect(made).toEqual([]);
});
