import { isDesktopShell } from '../platform';
import { browserTransport } from './browser_transport';
import { shellHttpTransport } from './shell_http_transport';

/** One HTTP request as the REST client hands it to the network. */
export interface TransportRequest {
  method: string;
  url: string;
  headers: Record<string, string>;
  body?: string | FormData;
}

/** The answer, read at most once (text or blob). */
export interface TransportResponse {
  status: number;
  header(name: string): string | null;
  text(): Promise<string>;
  blob(): Promise<Blob>;
}

/** Sends a request; rejects only when the server could not be reached. */
export type Transport = (request: TransportRequest) => Promise<TransportResponse>;

let active: Transport | null = null;

/**
 * The transport in use, decided once: the shell's HTTP plug-in inside the
 * desktop shell (requests leave from native code, outside the web view), the
 * page's own fetch in a plain browser.
 */
export function transport(): Transport {
  if (!active) active = isDesktopShell() ? shellHttpTransport : browserTransport;
  return active;
}

/** Replaces the transport (tests, or a later decision at start-up); null decides again. */
export function setTransport(next: Transport | null): void {
  active = next;
}
