import type { Handler } from './http.ts';

interface Route {
  method: string;
  segments: string[];
  handler: Handler;
}

export type Match = { handler: Handler; params: Record<string, string> } | { allowed: string[] } | null;

/** Routes by method and path pattern ("/files/:id/complete"); literal segments win over parameters. */
export class Router {
  private readonly routes: Route[] = [];

  add(method: string, pattern: string, handler: Handler): void {
    const segments = pattern.split('/').filter(Boolean);
    const shape = (s: string[]) => s.map((x) => (x.startsWith(':') ? ':' : x)).join('/');
    // Two modules answering one route would silently shadow each other.
    if (this.routes.some((r) => r.method === method && shape(r.segments) === shape(segments))) throw new Error(`${method} ${pattern} is registered twice`);
    this.routes.push({ method, segments, handler });
    // Literal routes first, so "/notifications/read-all" beats "/notifications/:id/read".
    this.routes.sort((a, b) => literalWeight(b) - literalWeight(a));
  }

  get = (p: string, h: Handler) => this.add('GET', p, h);
  post = (p: string, h: Handler) => this.add('POST', p, h);
  put = (p: string, h: Handler) => this.add('PUT', p, h);
  patch = (p: string, h: Handler) => this.add('PATCH', p, h);
  delete = (p: string, h: Handler) => this.add('DELETE', p, h);

  match(method: string, path: string): Match {
    let segments: string[];
    try {
      segments = path.split('/').filter(Boolean).map((s) => decodeURIComponent(s));
    } catch {
      return null;
    }
    const allowed = new Set<string>();
    for (const route of this.routes) {
      const params = matchSegments(route.segments, segments);
      if (!params) continue;
      if (route.method === method || (method === 'HEAD' && route.method === 'GET')) return { handler: route.handler, params };
      allowed.add(route.method);
    }
    return allowed.size ? { allowed: [...allowed] } : null;
  }
}

function literalWeight(route: Route): number {
  return route.segments.reduce((w, s, i) => w + (s.startsWith(':') ? 0 : 2 ** (10 - Math.min(i, 10))), 0);
}

function matchSegments(pattern: string[], actual: string[]): Record<string, string> | null {
  if (pattern.length !== actual.length) return null;
  const params: Record<string, string> = {};
  for (let i = 0; i < pattern.length; i++) {
    if (pattern[i].startsWith(':')) params[pattern[i].slice(1)] = actual[i];
    else if (pattern[i] !== actual[i]) return null;
  }
  return params;
}
