/**
 * The speech-to-text stand-in: the realtime socket the call client streams its microphone to
 * (16 kHz 16-bit PCM in Base64 chunks), answering with partial and committed lines that follow the
 * audio's energy, so client tests see a predictable line flow. Tokens come from POST /ai/scribe-token.
 */
import { createHash, randomBytes } from 'node:crypto';
import type { IncomingMessage } from 'node:http';
import type { Duplex } from 'node:stream';
import { WebSocketServer, type WebSocket } from 'ws';

export const SPEECH_TO_TEXT_PATH = '/v1/speech-to-text/realtime';
export const SCRIBE_TOKEN_TTL_MS = 15 * 60_000;

const SAMPLE_RATE = 16_000;
/** Audio is judged in frames of 20 ms. */
const FRAME = SAMPLE_RATE / 50;
/** A frame whose RMS reaches this (about -34 dBFS) is voiced. */
const VOICE_RMS = 0.02;
/** Each 200 ms of voice reveals one more word of the line. */
const MS_PER_WORD = 200;
/** This much silence after voice commits the line. */
const COMMIT_SILENCE_MS = 500;
const MAX_CHUNK_BYTES = 1024 * 1024;
const BASE64 = /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;

/** What an unscripted session says: the words of this text, as many as the voice lasted. */
export const DEFAULT_WORDS = 'the quick brown fox jumps over the lazy dog'.split(' ');

export interface SpeechFaults {
  /** Lines said in turn, one per utterance (cycling); null for the default words. */
  script: string[] | null;
  /** Close every session after this many chunks. */
  closeAfterChunks: number | null;
  /** Close every new session at once. */
  refuse: boolean;
  /** Send text that is not JSON, and a message of an unknown type, after each chunk. */
  garbage: boolean;
}

export interface SpeechSessionFigures {
  open: boolean;
  chunks: number;
  samples: number;
  bytes: number;
  lines: string[];
}

const digest = (token: string) => createHash('sha256').update(token).digest('hex');

export class SpeechToText {
  private readonly server = new WebSocketServer({ noServer: true, maxPayload: 2 * MAX_CHUNK_BYTES });
  /** Digest of each unused token → who it was minted for and until when; the token itself is never kept. */
  private readonly tokens = new Map<string, { userId: string; expiresAt: number }>();
  private readonly sessions: Array<{ socket: WebSocket; figures: SpeechSessionFigures }> = [];
  faults: SpeechFaults = { script: null, closeAfterChunks: null, refuse: false, garbage: false };

  /** A single-use token for one socket. */
  mint(userId: string, now = Date.now()): string {
    for (const [key, entry] of this.tokens) if (entry.expiresAt <= now) this.tokens.delete(key);
    const token = randomBytes(24).toString('base64url');
    this.tokens.set(digest(token), { userId, expiresAt: now + SCRIBE_TOKEN_TTL_MS });
    return token;
  }

  private redeem(token: string | null): boolean {
    if (!token) return false;
    const key = digest(token);
    const entry = this.tokens.get(key);
    this.tokens.delete(key);
    return !!entry && entry.expiresAt > Date.now();
  }

  /** Takes over an upgrade of the socket's path. The address carries the token: it is never logged. */
  upgrade(req: IncomingMessage, socket: Duplex, head: Buffer): void {
    const query = new URL(req.url ?? '/', 'http://devserver.invalid').searchParams;
    this.server.handleUpgrade(req, socket, head, (ws) => this.accept(ws, query));
  }

  private accept(socket: WebSocket, query: URLSearchParams): void {
    if (!this.redeem(query.get('token'))) return socket.close(1008, 'Invalid or expired token');
    if (query.get('audio_format') !== 'pcm_16000') return socket.close(1008, 'Unsupported audio format');
    if (this.faults.refuse) return socket.close(1013, 'Service unavailable');
    const figures: SpeechSessionFigures = { open: true, chunks: 0, samples: 0, bytes: 0, lines: [] };
    this.sessions.push({ socket, figures });
    const committedType = query.get('include_timestamps') === 'true' ? 'committed_transcript_with_timestamps' : 'committed_transcript';
    const send = (message: Record<string, unknown>) => socket.readyState === socket.OPEN && socket.send(JSON.stringify(message));
    const utterances = new Utterances(() => this.faults.script);
    socket.on('message', (raw, binary) => {
      // Chunks that arrive while the socket closes are not taken.
      if (socket.readyState !== socket.OPEN) return;
      const samples = binary ? null : decodeChunk(raw.toString());
      if (!samples) return socket.close(1007, 'Invalid audio chunk');
      figures.chunks++;
      figures.samples += samples.length;
      figures.bytes += samples.length * 2;
      for (const event of utterances.push(samples)) {
        if (event.committed) {
          figures.lines.push(event.text);
          send({ message_type: committedType, text: event.text });
        } else {
          send({ message_type: 'partial_transcript', text: event.text });
        }
      }
      if (this.faults.garbage) {
        if (socket.readyState === socket.OPEN) socket.send('<<not json>>');
        send({ message_type: 'unexpected_message', text: 'ignore me' });
      }
      const limit = this.faults.closeAfterChunks;
      if (limit !== null && figures.chunks >= limit) socket.close(1011, 'Closed by test control');
    });
    socket.on('close', () => (figures.open = false));
    socket.on('error', () => socket.terminate());
  }

  figures(): SpeechSessionFigures[] {
    return this.sessions.map((s) => ({ ...s.figures, lines: [...s.figures.lines] }));
  }

  reset(): void {
    for (const s of this.sessions) s.socket.terminate();
    this.sessions.length = 0;
    this.tokens.clear();
    this.faults = { script: null, closeAfterChunks: null, refuse: false, garbage: false };
  }
}

/** The samples of one "input_audio_chunk", or null when the chunk is not one. */
export function decodeChunk(text: string): Int16Array | null {
  let message: unknown;
  try {
    message = JSON.parse(text);
  } catch {
    return null;
  }
  const m = message as Record<string, unknown>;
  if (!m || typeof m !== 'object' || m.message_type !== 'input_audio_chunk' || m.sample_rate !== SAMPLE_RATE) return null;
  const audio = m.audio_base_64;
  if (typeof audio !== 'string' || audio.length > (MAX_CHUNK_BYTES * 4) / 3 + 4 || !BASE64.test(audio)) return null;
  const bytes = Buffer.from(audio, 'base64');
  if (bytes.length % 2 !== 0) return null;
  const samples = new Int16Array(bytes.length / 2);
  for (let i = 0; i < samples.length; i++) samples[i] = bytes.readInt16LE(i * 2);
  return samples;
}

/** Cuts a run of samples into utterances by energy and says what each one's text is so far. */
export class Utterances {
  private frame: number[] = [];
  private voicedMs = 0;
  private silentMs = 0;
  private shown = '';
  private count = 0;

  constructor(private readonly script: () => string[] | null) {}

  push(samples: Int16Array): Array<{ text: string; committed: boolean }> {
    const events: Array<{ text: string; committed: boolean }> = [];
    for (const sample of samples) {
      this.frame.push(sample / 32768);
      if (this.frame.length < FRAME) continue;
      const rms = Math.sqrt(this.frame.reduce((sum, x) => sum + x * x, 0) / FRAME);
      this.frame = [];
      if (rms >= VOICE_RMS) {
        this.voicedMs += 20;
        this.silentMs = 0;
        const text = this.words().slice(0, 1 + Math.floor((this.voicedMs - 20) / MS_PER_WORD)).join(' ');
        if (text !== this.shown) {
          this.shown = text;
          events.push({ text, committed: false });
        }
      } else if (this.voicedMs > 0) {
        this.silentMs += 20;
        if (this.silentMs >= COMMIT_SILENCE_MS) {
          // A scripted line is said whole however short the voice; the default words as far as it went.
          events.push({ text: this.script() ? this.words().join(' ') : this.shown, committed: true });
          this.count++;
          this.voicedMs = 0;
          this.silentMs = 0;
          this.shown = '';
        }
      }
    }
    return events;
  }

  private words(): string[] {
    const script = this.script();
    if (!script || script.length === 0) return DEFAULT_WORDS;
    return script[this.count % script.length].split(/\s+/).filter(Boolean);
  }
}
