import { apiPath, path, unsafePathReason, withQuery } from './api_path';

describe('path segments from outside input', () => {
  it.each([
    ['c1', '/channels/c1'],
    ['..%2F..%2Fx', '/channels/..%252F..%252Fx'],
    ['a/b', '/channels/a%2Fb'],
    ['?x=1', '/channels/%3Fx%3D1'],
    ['#top', '/channels/%23top'],
    ['https://evil.example', '/channels/https%3A%2F%2Fevil.example'],
    ['a b', '/channels/a%20b'],
    ['..', null],
    ['.', null],
    ['', null],
  ])('the id %j gives %j', (id, want) => {
    const build = () => path`/channels/${id}`;
    if (want === null) expect(build).toThrow(/Refused request path/);
    else {
      expect(build()).toBe(want);
      expect(apiPath('channels', id)).toBe(want);
      expect(unsafePathReason(build())).toBeNull();
    }
  });

  it('builds queries with encoded values and repeated keys', () => {
    expect(withQuery('/auth/users', { ids: ['a&b', 'c'], limit: 50, cursor: undefined })).toBe(
      '/auth/users?ids=a%26b&ids=c&limit=50',
    );
    expect(withQuery('/files', {})).toBe('/files');
  });
});

describe('request paths the client refuses to send', () => {
  it.each([
    ['/channels/c1', null],
    ['/notifications?unread=true&limit=50', null],
    ['/channels/a%2Fb/messages', null],
    ['channels', 'must start with "/"'],
    ['//evil.example/x', 'holds an empty segment'],
    ['/a//b', 'holds an empty segment'],
    ['/files/../admin', 'climbs with ".."'],
    ['/files/%2e%2e/admin', 'climbs with ".."'],
    ['/files/..%2F..%2Fx', 'climbs with ".."'],
    ['/files/x#frag', 'holds a fragment'],
    ['/files/x?a=1?b=2', 'holds a second "?"'],
    ['/files\\x', 'holds a backslash, blank or control character'],
    ['/files/%zz', 'holds a malformed escape'],
  ])('%j → %j', (p, reason) => expect(unsafePathReason(p)).toBe(reason));
});
