import { checkedOrigin } from './origin_rule';

const env = import.meta.env as Record<string, string | undefined>;

/**
 * Origin of the API server (no path, no trailing slash), set per build with VITE_API_BASE_URL.
 * HTTPS unless it is this machine; a release build (VITE_FLAVOUR=release) refuses to start without it.
 */
export const API_BASE_URL: string = checkedOrigin('VITE_API_BASE_URL', env.VITE_API_BASE_URL, env.VITE_FLAVOUR);
