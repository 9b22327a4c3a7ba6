import type { TransportRequest } from '../api';
import { answer, installFakeTransport, type FakeAnswer } from './fake_network';

export interface SentRequest {
  method: string;
  path: string;
  body: unknown;
  headers: Record<string, string>;
}

type Route = FakeAnswer | ((request: SentRequest) => FakeAnswer | Promise<FakeAnswer>);

/**
 * A fake server by "METHOD /path": each route answers a fixed answer or a
 * function of the request; anything else is 404. Records what was sent.
 */
export function installFakeRoutes(routes: Record<string, Route>) {
  const sent: SentRequest[] = [];
  installFakeTransport(async (request: TransportRequest) => {
    const url = new URL(request.url);
    const s: SentRequest = {
      method: request.method,
      path: url.pathname + url.search,
      body: typeof request.body === 'string' && request.body ? JSON.parse(request.body) : undefined,
      headers: request.headers,
    };
    sent.push(s);
    const route = routes[`${s.method} ${url.pathname}`];
    if (!route) return answer(404, { message: 'Not found' });
    return typeof route === 'function' ? route(s) : route;
  });
  return {
    sent,
    routes,
    /** The requests sent to one route, in order. */
    to: (key: string) => sent.filter((s) => `${s.method} ${s.path.split('?')[0]}` === key),
  };
}
