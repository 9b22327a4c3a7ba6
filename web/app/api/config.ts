import { checkedOrigin } from './origin_rule';
import { pageOriginSources, runtimeOrigins } from './runtime_origins';

const env = import.meta.env as Record<string, string | undefined>;

/** The origins the launch names (development builds only; see runtime_origins.ts). */
export const RUNTIME_ORIGINS = runtimeOrigins(env.VITE_FLAVOUR, pageOriginSources());

/**
 * Origin of the API server (no path, no trailing slash): the one the launch names in a development
 * build, else the one set per build with VITE_API_BASE_URL.
 * HTTPS unless it is this machine; a release build (VITE_FLAVOUR=release) refuses to start without it.
 */
export const API_BASE_URL: string = RUNTIME_ORIGINS.api
  ? checkedOrigin('the launch\'s API origin', RUNTIME_ORIGINS.api, env.VITE_FLAVOUR)
  : checkedOrigin('VITE_API_BASE_URL', env.VITE_API_BASE_URL, env.VITE_FLAVOUR);
