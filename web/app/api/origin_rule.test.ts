import { checkedOrigin } from './origin_rule';
// @ts-expect-error a plain script without types
import { flavourEnv } from '../../scripts/flavour_env.mjs';

import development from '../../../config/acl/flavours/development.json';
import release from '../../../config/acl/flavours/release.json';

describe('checkedOrigin', () => {
  it.each([
    ['https://api.zentrova.one', 'release', 'https://api.zentrova.one'],
    ['https://api.zentrova.one/', 'release', 'https://api.zentrova.one'],
    ['https://api.zentrova.one:8443', 'development', 'https://api.zentrova.one:8443'],
    ['http://localhost:3000', 'release', 'http://localhost:3000'],
    ['http://127.0.0.1:3000', 'development', 'http://127.0.0.1:3000'],
    ['http://[::1]:3000', undefined, 'http://[::1]:3000'],
    ['wss://realtime.zentrova.one', 'release', 'wss://realtime.zentrova.one'],
    ['ws://localhost:3000', undefined, 'ws://localhost:3000'],
    [undefined, 'development', 'http://localhost:3000'],
    ['', undefined, 'http://localhost:3000'],
  ])('accepts %s (%s) as %s', (value, flavour, want) => {
    expect(checkedOrigin('VITE_API_BASE_URL', value, flavour)).toBe(want);
  });

  it.each([
    ['http://api.zentrova.one', 'development', /must use HTTPS/],
    ['http://api.zentrova.one', 'release', /must use HTTPS/],
    ['ws://realtime.zentrova.one', undefined, /must use HTTPS/],
    ['http://localhost.zentrova.one', undefined, /must use HTTPS/],
    ['ftp://api.zentrova.one', undefined, /must use HTTPS/],
    ['https://api.zentrova.one/v1', 'release', /bare origin/],
    ['https://user@api.zentrova.one', 'release', /bare origin/],
    ['api.zentrova.one', 'release', /not a URL|bare origin/],
    [undefined, 'release', /must be set for a release build/],
    ['  ', 'release', /must be set for a release build/],
  ])('refuses %s (%s)', (value, flavour, reason) => {
    expect(() => checkedOrigin('VITE_API_BASE_URL', value, flavour)).toThrow(reason);
  });

  it('keeps the given fallback when nothing is set', () => {
    expect(checkedOrigin('VITE_REALTIME_URL', undefined, undefined, 'https://api.zentrova.one')).toBe(
      'https://api.zentrova.one');
  });
});

describe('flavourEnv', () => {
  it('gives a release build the release origins, which the rule accepts', () => {
    const env = flavourEnv(release);
    expect(env).toEqual({
      VITE_FLAVOUR: 'release',
      VITE_API_BASE_URL: release.api_origin,
      VITE_REALTIME_URL: release.realtime_origin,
    });
    expect(checkedOrigin('VITE_API_BASE_URL', env.VITE_API_BASE_URL, env.VITE_FLAVOUR)).toMatch(/^https:\/\//);
    expect(checkedOrigin('VITE_REALTIME_URL', env.VITE_REALTIME_URL, env.VITE_FLAVOUR)).toMatch(/^wss:\/\//);
  });

  it('gives a development build the development server, realtime on the same origin', () => {
    expect(flavourEnv(development)).toEqual({
      VITE_FLAVOUR: 'development',
      VITE_API_BASE_URL: 'http://localhost:3000',
    });
  });
});
