import { RtpHeader, RtpPacket } from 'werift';
import { describe, expect, it } from 'vitest';
import { Renumbering, startsKeyFrame } from '../../src/meetings/relay_peer.ts';

/** A VP8 packet: descriptor with a 15-bit picture id and a key-picture index, then the first byte of the frame header. */
const vp8 = (seq: number, ts: number, picture: number, tl0: number, key: boolean) => new RtpPacket(
  new RtpHeader({ sequenceNumber: seq, timestamp: ts, payloadType: 96, ssrc: 1 }),
  Buffer.from([0x90, 0xc0, 0x80 | (picture >> 8), picture & 0xff, tl0, key ? 0x00 : 0x01]),
);
const read = (p: RtpPacket) => ({ seq: p.header.sequenceNumber, ts: p.header.timestamp, picture: p.payload.readUInt16BE(2) & 0x7fff, tl0: p.payload[4] });

describe('forwarded packets across a layer switch', () => {
  it('carry on sequence number, timestamp, picture id and key-picture index from the last packet sent, without touching the received packet', () => {
    const renumber = new Renumbering();
    expect(read(renumber.apply(vp8(100, 9000, 20_000, 7, true), true))).toEqual({ seq: 100, ts: 9000, picture: 20_000, tl0: 7 });
    expect(read(renumber.apply(vp8(101, 12000, 20_001, 7, false), true))).toEqual({ seq: 101, ts: 12000, picture: 20_001, tl0: 7 });
    renumber.switched();
    // The other layer's numbers lie behind (a decoder would drop its frames as old) and wrap.
    const received = vp8(65535, 100, 5, 250, true);
    expect(read(renumber.apply(received, true))).toEqual({ seq: 102, ts: 12001, picture: 20_002, tl0: 8 });
    expect(read(renumber.apply(vp8(0, 3100, 6, 251, false), true))).toEqual({ seq: 103, ts: 15001, picture: 20_003, tl0: 9 });
    expect(read(received)).toEqual({ seq: 65535, ts: 100, picture: 5, tl0: 250 });
  });

  it('leave audio and the first layer as they come', () => {
    const renumber = new Renumbering();
    renumber.switched();
    const audio = new RtpPacket(new RtpHeader({ sequenceNumber: 7, timestamp: 960 }), Buffer.from([1, 2, 3]));
    expect(renumber.apply(audio, false)).toMatchObject({ header: { sequenceNumber: 7, timestamp: 960 }, payload: Buffer.from([1, 2, 3]) });
  });

  it.each([
    ['a key frame\'s first packet', [0x90, 0xc0, 0x80, 0x01, 0x00, 0x00], true],
    ['a delta frame\'s first packet', [0x90, 0xc0, 0x80, 0x01, 0x00, 0x01], false],
    ['a later packet of a key frame', [0x80, 0xc0, 0x80, 0x01, 0x00, 0x00], false],
    ['a key frame without descriptor extensions', [0x10, 0x00], true],
    ['an empty payload', [], false],
  ])('tell %s', (_name, bytes, key) => {
    expect(startsKeyFrame(Buffer.from(bytes))).toBe(key);
  });
});
