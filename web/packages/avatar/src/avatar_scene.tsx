/**
 * The three.js side of the avatar, loaded on first use: the canvas, the lights and camera, the
 * model with its idle clip, and the per-frame morph update.
 */
import { useEffect, useMemo, useRef } from 'react';
import { Canvas, useFrame, useThree } from '@react-three/fiber';
import { useAnimations, useGLTF } from '@react-three/drei';
import { LoopRepeat, type Group } from 'three';
import { MorphAnimator, collectMorphMeshes } from './morph_animator';
import type { Weights } from './visemes';

export const IDLE_CLIP = 'avaturn_animation';
export const NO_MORPHS_WARNING = '[AiAvatar3D] no morph-target meshes found; using fallback';

export interface AvatarSceneProps {
  url: string;
  weights: Readonly<Weights>;
  /** The model is on screen. */
  onReady: () => void;
  /** The model cannot animate a face: show the fallback instead. */
  onUnusable: () => void;
}

const CAMERA_TARGET = [0, 1.03, 0] as const;

export default function AvatarScene(props: AvatarSceneProps) {
  return (
    <Canvas
      dpr={[1, 1.5]}
      gl={{ antialias: false, powerPreference: 'high-performance' }}
      camera={{ position: [0, 1.03, 1.8], fov: 30 }}
      style={{ width: '100%', height: '100%' }}
    >
      <color attach="background" args={['#0b1220']} />
      <ambientLight intensity={0.6} />
      <directionalLight intensity={1.2} position={[2, 4, 5]} />
      <directionalLight intensity={0.3} position={[-3, 2, -2]} />
      <LookAt />
      <InterviewerModel {...props} />
    </Canvas>
  );
}

function LookAt() {
  const camera = useThree((state) => state.camera);
  useEffect(() => {
    camera.lookAt(...CAMERA_TARGET);
    camera.updateProjectionMatrix();
  }, [camera]);
  return null;
}

let loggedMeshes = false;

function InterviewerModel({ url, weights, onReady, onUnusable }: AvatarSceneProps) {
  // No Draco or meshopt decoders: nothing is fetched from outside the client.
  const gltf = useGLTF(url, false, false);
  const group = useRef<Group>(null);
  const { actions } = useAnimations(gltf.animations, group);
  const meshes = useMemo(() => collectMorphMeshes(gltf.scene), [gltf.scene]);
  const animator = useMemo(() => new MorphAnimator(), []);
  const weightsRef = useRef(weights);
  weightsRef.current = weights;

  useEffect(() => {
    if (meshes.length === 0) {
      console.warn(NO_MORPHS_WARNING);
      onUnusable();
      return;
    }
    if (!loggedMeshes) {
      loggedMeshes = true;
      console.log('[AiAvatar3D] morph meshes:', meshes.map((m) => m.name).join(', '));
    }
    onReady();
  }, [meshes, onReady, onUnusable]);

  useEffect(() => {
    const idle = actions[IDLE_CLIP];
    if (!idle) return;
    idle.reset().setLoop(LoopRepeat, Infinity).setEffectiveTimeScale(1).setEffectiveWeight(1).play();
    return () => {
      idle.stop();
    };
  }, [actions]);

  useFrame((_, dt) => animator.step(dt, weightsRef.current, meshes));

  return (
    <group ref={group}>
      <primitive object={gltf.scene} scale={1.5} position={[0, -1.4, 0]} rotation={[0, 0.5, 0]} />
    </group>
  );
}
