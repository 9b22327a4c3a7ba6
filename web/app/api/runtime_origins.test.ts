import { API_ORIGIN_COOKIE, REALTIME_ORIGIN_COOKIE, runtimeOrigins } from './runtime_origins';

const shell = { api: 'http://localhost:3217', realtime: 'ws://localhost:3217' };
const cookie = `theme=dark; ${API_ORIGIN_COOKIE}=${encodeURIComponent('http://localhost:3105')}; other=1`;

describe('runtimeOrigins', () => {
  it.each([
    ['the shell setting first', 'development', { shell, cookie }, shell],
    ['the cookie without a shell setting', 'development', { cookie }, { api: 'http://localhost:3105', realtime: undefined }],
    ['a build without a flavour as a development one', undefined, { cookie }, { api: 'http://localhost:3105', realtime: undefined }],
    ['both cookies', 'development',
      { cookie: `${API_ORIGIN_COOKIE}=http://localhost:3105; ${REALTIME_ORIGIN_COOKIE}=ws://localhost:3106` },
      { api: 'http://localhost:3105', realtime: 'ws://localhost:3106' }],
    ['the cookie when the shell setting names no API', 'development', { shell: { realtime: 'ws://x' }, cookie },
      { api: 'http://localhost:3105', realtime: undefined }],
    ['nothing when nothing is set', 'development', { cookie: 'theme=dark' }, { api: undefined, realtime: undefined }],
    ['nothing from a cookie that does not decode', 'development', { cookie: `${API_ORIGIN_COOKIE}=%E0%A4%A` },
      { api: undefined, realtime: undefined }],
    ['nothing in a release build, whatever is set', 'release', { shell, cookie }, {}],
  ])('takes %s', (_, flavour, sources, want) => {
    expect(runtimeOrigins(flavour, sources)).toEqual(want);
  });
});
